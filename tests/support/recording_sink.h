#pragma once

#include "protocol/message_sink.h"

#include <QStringList>

#include <functional>

namespace tavlo::test {

// Keeps every message instead of showing a box.
class RecordingSink final : public MessageSink {
  public:
    struct Message {
        QString title;
        QString text;
    };
    void completion(const QString& text) override { record(kAppTitle, text); }
    void warning(const QString& text) override { record(kWarningTitle, text); }

    std::vector<Message> messages;
    // Runs while a message is "shown", as a user clicking elsewhere would.
    std::function<void(const Message&)> onMessage;

    QStringList texts() const {
        QStringList out;
        for (const Message& m : messages) out << m.text;
        return out;
    }

  private:
    void record(const QString& title, const QString& text) {
        messages.push_back({title, text});
        if (onMessage) onMessage(messages.back());
    }
};

}  // namespace tavlo::test
