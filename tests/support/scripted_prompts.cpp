/*
 * Answers the program's prompts from queues filled beforehand and records each prompt before
 * looking for its answer, so even an unexpected one appears in shown(). Message boxes, input boxes
 * and file dialogs have separate queues, each used first in, first out. An empty queue adds a test
 * failure and returns a harmless answer.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace test_support {

Scripted_Prompts& Scripted_Prompts::install() {
    auto backend = std::make_unique<Scripted_Prompts>();
    // Taken before the move; the object itself stays where it is, so the reference holds until the
    // backend is replaced.
    Scripted_Prompts& ref = *backend;
    platform::prompts::set_backend(std::move(backend));
    return ref;
}

std::vector<std::string> Scripted_Prompts::messages_shown() const {
    std::vector<std::string> texts;
    for (const auto& s : shown_)
        if (s.kind == "message") texts.push_back(s.text);
    return texts;
}

bool Scripted_Prompts::all_answers_used() const {
    return messages_.empty() && inputs_.empty() && files_.empty();
}

Scripted_Prompts::Answer Scripted_Prompts::message_box(const platform::prompts::Message& m) {
    shown_.push_back({"message", m.text, m.title, m.buttons, m.icon, m.default_answer});
    // Runs before the queue is examined, so the callback may itself queue the answer to this box.
    if (while_message_) while_message_(m.text);
    if (messages_.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << m.text << "\"";
        // A box with only an OK button cannot be cancelled, so it gets OK.
        return m.buttons == platform::prompts::Buttons::OK ? Answer::OK : Answer::Cancel;
    }
    const Answer a = messages_.front();
    messages_.pop_front();
    return a;
}

std::optional<std::string> Scripted_Prompts::input_box(const std::string& prompt,
                                                       const std::string& title,
                                                       const std::string& default_text) {
    shown_.push_back(
        {.kind = "input", .text = prompt, .title = title, .default_text = default_text});
    if (inputs_.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << prompt << "\"";
        // A queued empty answer returns the same value, but without failing the test.
        return std::nullopt;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

// Open, save and folder dialogs share one queue, so answers must be queued in the order the
// dialogs appear, whatever their kind.
std::optional<std::string> Scripted_Prompts::next_file(const char* kind,
                                                       const platform::prompts::File_Request& r) {
    shown_.push_back({kind, r.title, r.title});
    file_requests_.push_back(r);
    if (files_.empty()) {
        ADD_FAILURE() << "Unexpected " << kind << " dialog: \"" << r.title << "\"";
        return std::nullopt;
    }
    auto a = files_.front();
    files_.pop_front();
    return a;
}

std::optional<std::string> Scripted_Prompts::open_file(const platform::prompts::File_Request& r) {
    return next_file("open", r);
}
std::optional<std::string> Scripted_Prompts::save_file(const platform::prompts::File_Request& r) {
    return next_file("save", r);
}
std::optional<std::string> Scripted_Prompts::choose_folder(
    const platform::prompts::File_Request& r) {
    return next_file("folder", r);
}

}  // namespace test_support
