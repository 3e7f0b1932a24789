#pragma once

#include "protocol/message_sink.h"

class QWidget;

namespace tavlo {

// The system's messages as modal message boxes over the window.
class MessageBoxSink final : public MessageSink {
  public:
    explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}
    void completion(const QString& text) override;
    void warning(const QString& text) override;

  private:
    QWidget* parent_;
};

}  // namespace tavlo
