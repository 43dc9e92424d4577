#pragma once
// Answers for modal dialogs under wxTEST_DIALOG: each notes what the dialog
// offered and gives the test's answer.

#include "tests/support/gui_test.h"

#include <string>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

// Answers a message box and notes its text and caption.
class Answer_Message : public wxExpectModalBase<wxMessageDialog, Answer_Message> {
public:
    Answer_Message(int answer, std::string* message, std::string* caption = nullptr)
        : answer(answer), message(message), caption(caption)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *message = dialog->GetMessage().utf8_string();
        if (caption)
            *caption = dialog->GetCaption().utf8_string();
        return answer;
    }

private:
    int answer;
    std::string* message;
    std::string* caption;
};

// Answers a text entry dialog: notes the text it offered, types `typed`.
class Type_Text : public wxExpectModalBase<wxTextEntryDialog, Type_Text> {
public:
    Type_Text(const std::string& typed, std::string* offered = nullptr, int answer = wxID_OK)
        : typed(typed), offered(offered), answer(answer)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        if (offered)
            *offered = dialog->GetValue().utf8_string();
        dialog->SetValue(wxString::FromUTF8(typed));
        return answer;
    }

private:
    std::string typed;
    std::string* offered;
    int answer;
};

// Answers a text entry dialog with Cancel, noting whether its size is
// fixed at the size it was shown with.
class Note_Fixed_Size : public wxExpectModalBase<wxTextEntryDialog, Note_Fixed_Size> {
public:
    explicit Note_Fixed_Size(bool* fixed) : fixed(fixed) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        *fixed = dialog->GetMinSize() == dialog->GetSize() && dialog->GetMaxSize() == dialog->GetSize();
        return wxID_CANCEL;
    }

private:
    bool* fixed;
};

// Chooses `path` in a file dialog (or cancels it), noting the name it offered.
class Choose_Path : public wxExpectModalBase<wxFileDialog, Choose_Path> {
public:
    Choose_Path(const std::string& path, std::string* offered = nullptr, int answer = wxID_OK)
        : path(path), offered(offered), answer(answer)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        if (offered)
            *offered = dialog->GetFilename().utf8_string();
        if (answer == wxID_OK) {
            // The native chooser takes the path once it has read the folder.
            const wxString wanted = wxString::FromUTF8(path);
            dialog->SetPath(wanted);
            pump_until([&] { return dialog->GetPath() == wanted; });
        }
        return answer;
    }

private:
    std::string path;
    std::string* offered;
    int answer;
};
