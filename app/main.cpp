#include <wx/app.h>

#include "app/MyApplication.h"
#include "model/EditingState.h"

int main(int argc, char** argv)
{
    initTextLocale();
    wxApp::SetInstance(new MyApplication);
    return wxEntry(argc, argv);
}
