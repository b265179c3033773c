/*
 * Turns a recorded file problem into what the interface needs. isDamage() separates the kinds
 * where the file was read but its content refused from the kinds where reading never got that far
 * or was stopped. reason() gives the one-line text: translated wxWidgets strings, the system's
 * errno text, or the reader's UTF-8 detail. fromErrno() builds a problem that carries only a kind
 * and an errno.
 */
#include "persistence/FileProblem.h"

#include <cstring>

#include <wx/intl.h>

bool FileProblem::isDamage() const
{
    switch (kind) {
    case Kind::empty:
    case Kind::cutShort:
    case Kind::wrongKind:
    case Kind::newer:
    case Kind::damaged:
    case Kind::badValue:
        return true;
    // cannotOpen, notRegular, cannotWrite, tooLarge and cancelled land here, as does none.
    default:
        return false;
    }
}

wxString FileProblem::reason(Content content) const
{
    switch (kind) {
    case Kind::none:
    case Kind::cancelled:
        return wxString();
    case Kind::cannotOpen:
    case Kind::cannotWrite:
        return wxString(std::strerror(error));
    case Kind::notRegular:
        return _("Not a regular file");
    case Kind::empty:
        return _("The file is empty");
    case Kind::cutShort:
        return _("The file is cut short");
    case Kind::wrongKind:
        return content == Content::map ? _("The file is not a Yarb map") : _("The file is not a Yarb sprite-type file");
    case Kind::newer:
        return _("The file was written by a newer version of Yarb");
    case Kind::damaged:
        return wxString::Format(_("The file is damaged: %s"), wxString::FromUTF8(detail));
    case Kind::badValue:
    case Kind::tooLarge:
        return wxString::FromUTF8(detail);
    }
    // Every enumerator has a case above, so only a value outside them gets here.
    return wxString();
}

FileProblem FileProblem::fromErrno(Kind kind, int error)
{
    FileProblem p;
    p.kind = kind;
    p.error = error;
    return p;
}
