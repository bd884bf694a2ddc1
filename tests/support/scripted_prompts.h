#pragma once
// A prompt backend for tests: answers come from queues the test fills, every prompt
// shown is recorded, and a prompt with no answer queued fails the test (it answers
// Cancel, or nothing, so the code under test goes on instead of waiting).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace test_support {

class Scripted_Prompts final : public platform::prompts::Backend {
  public:
    using Answer = platform::prompts::Answer;

    struct Shown {
        std::string kind;  // "message", "input", "open", "save", "folder"
        std::string text;  // message text, input prompt or dialog title
        std::string title;
        platform::prompts::Buttons buttons = platform::prompts::Buttons::OK;
        platform::prompts::Icon icon = platform::prompts::Icon::None;
        std::optional<Answer> default_answer = std::nullopt;
        std::string default_text;  // input box: the proposed text
    };

    // Installs a new scripted backend and returns it (owned by the prompt layer).
    static Scripted_Prompts& install();

    void answer_message(Answer answer) { messages_.push_back(answer); }
    void answer_input(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void answer_file(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // Runs while each message box is up, with its text: what the program shows behind it
    // can be judged then.
    void while_message_shown(std::function<void(const std::string&)> look) {
        while_message_ = std::move(look);
    }

    const std::vector<Shown>& shown() const { return shown_; }
    // The requests of the file and folder dialogs shown, in order.
    const std::vector<platform::prompts::File_Request>& file_requests() const {
        return file_requests_;
    }
    std::vector<std::string> messages_shown() const;
    bool all_answers_used() const;

    Answer message_box(const platform::prompts::Message& message) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    std::optional<std::string> open_file(const platform::prompts::File_Request& r) override;
    std::optional<std::string> save_file(const platform::prompts::File_Request& r) override;
    std::optional<std::string> choose_folder(const platform::prompts::File_Request& r) override;

  private:
    std::optional<std::string> next_file(const char* kind,
                                         const platform::prompts::File_Request& r);

    std::function<void(const std::string&)> while_message_;
    std::deque<Answer> messages_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<std::string>> files_;
    std::vector<Shown> shown_;
    std::vector<platform::prompts::File_Request> file_requests_;
};

}  // namespace test_support
