#pragma once

#include "shared_form.h"

namespace tavlo::test {

// The shared part of both main windows on its own, for the tests of what they share: it sends
// no text (each edition's window has its own download).
class BareForm final : public SharedForm {
  public:
    using SharedForm::SharedForm;
    void send_Click() override {}
};

}  // namespace tavlo::test
