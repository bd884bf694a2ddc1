#pragma once
// Modal questions to the operator: message box, input box and the file and folder
// dialogs. The program shows Qt dialogs; tests install a backend that answers from a
// script, so no test ever waits for a person.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::prompts {

enum class Buttons { OK, OK_Cancel, Abort_Retry_Ignore, Yes_No_Cancel, Yes_No, Retry_Cancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Answers carry the numbers the classic message box returns.
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    std::string title;                     // empty: the application title
    std::optional<Answer> default_answer;  // the button Enter presses; empty: the first
};

// How the folder dialog behaves; every caller of the program asks for all four.
struct Folder_Options {
    bool new_folders = true;    // the operator may make a new folder in the dialog
    bool folders_only = true;   // files are not listed, only folders
    bool resolve_links = true;  // a chosen link is given as the folder it points to
    bool own_dialog = false;    // Qt's own dialog instead of the desktop's
};

struct File_Request {
    std::string title;
    std::string folder;             // initial folder; empty: the home folder
    std::string filter;             // "Recordings (*.ve2 *.avi);;All files (*)"
    std::string default_name;       // save dialog: proposed file name
    QWidget* owner = nullptr;       // the window the dialog is modal to; null: the active one
    Folder_Options folder_options;  // folder dialog only
};

// What a prompt backend must answer.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual Answer message_box(const Message& message) = 0;
    // Empty optional: the operator cancelled.
    virtual std::optional<std::string> input_box(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& default_text) = 0;
    virtual std::optional<std::string> open_file(const File_Request& request) = 0;
    virtual std::optional<std::string> save_file(const File_Request& request) = 0;
    virtual std::optional<std::string> choose_folder(const File_Request& request) = 0;
};

// A backend for runs without an operator (benchmarks, soak and fuzz programs): every
// message is answered OK after it is handed to `on_message` (when given); input boxes and
// file dialogs are cancelled.
class Unattended_Backend final : public Backend {
  public:
    explicit Unattended_Backend(std::function<void(const Message&)> on_message = {})
        : on_message_(std::move(on_message)) {}
    Answer message_box(const Message& message) override {
        if (on_message_) on_message_(message);
        return Answer::OK;
    }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> open_file(const File_Request&) override { return std::nullopt; }
    std::optional<std::string> save_file(const File_Request&) override { return std::nullopt; }
    std::optional<std::string> choose_folder(const File_Request&) override { return std::nullopt; }

  private:
    std::function<void(const Message&)> on_message_;
};

// Replaces the backend (nullptr: back to the Qt dialogs); returns the previous one.
std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> backend);

// While it lives, the prompts asked on the thread that made it go to `backend` instead:
// a worker thread shows no dialogs of its own, it notes its messages and hands them to
// the window thread. Other threads keep the installed backend.
class Thread_Backend_Scope {
  public:
    explicit Thread_Backend_Scope(Backend& backend);
    ~Thread_Backend_Scope();
    Thread_Backend_Scope(const Thread_Backend_Scope&) = delete;
    Thread_Backend_Scope& operator=(const Thread_Backend_Scope&) = delete;

  private:
    Backend* previous_;
};

// Readies a modal dialog of the program, before it is shown, so that no window of the
// program that stays on top hides it: while such a window is shown, the dialog stays on top
// too and becomes that window's transient, which the window manager keeps above it also
// when the window is clicked (the active one of them, else the first). With no such window
// the dialog is an ordinary one again. Every prompt's dialog goes through it; the
// program's other modal dialogs call it before they are shown.
void keep_above_windows_on_top(QWidget& dialog);

// The title a message box shows when none is given.
void set_application_title(const std::string& title);
const std::string& application_title();

Answer message_box(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                   const std::string& title = {});
Answer message_box(const Message& message);
std::optional<std::string> input_box(const std::string& prompt, const std::string& title = {},
                                     const std::string& default_text = {});
std::optional<std::string> open_file(const File_Request& request);
std::optional<std::string> save_file(const File_Request& request);
std::optional<std::string> choose_folder(const File_Request& request);

}  // namespace platform::prompts
