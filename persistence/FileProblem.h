#pragma once
#include <string>

#include <wx/string.h>

// Why a map or sprite-type file could not be read or written, in the terms the user sees.
struct FileProblem {
    enum class Kind {
        none,
        cannotOpen,   // the system refused to open or read the file (error)
        notRegular,   // a pipe, a device or another special file
        cannotWrite,  // the system refused to create, write or replace the file (error)
        empty,        // a file of no bytes
        cutShort,     // the file ends before the document does
        wrongKind,    // not a file of the expected kind (another root, not XML, not UTF-8)
        newer,        // written by a newer version of the program
        damaged,      // anything else the reader refuses (detail)
        badValue,     // a value that does not fit its field (detail)
        tooLarge,     // more cells than one document may hold (detail)
        cancelled,    // the user stopped the read
    };
    enum class Content { map, spriteTypes };

    Kind kind = Kind::none;
    int error = 0;       // errno of cannotOpen and cannotWrite
    std::string detail;  // the reader's description, UTF-8

    // The problems a backup of the file may cure: the file exists and was read, but its content
    // is not a document this program can take.
    bool isDamage() const;
    // One line for the user, after "Error loading ... at path: %s\n".
    wxString reason(Content content) const;

    static FileProblem fromErrno(Kind kind, int error);
};
