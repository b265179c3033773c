#pragma once
// A model header that reaches up into the history: the check must refuse it.
#include "history/Step.h"
