#pragma once
#include "model/Cell.h"
