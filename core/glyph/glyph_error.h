#pragma once

#include "common/user_error.h"

namespace tavlo {

// A glyph that cannot be made as the controls stand (a size that is not a number, an offset out
// of range, a font file that cannot be read).
class GlyphError : public UserError {
  public:
    using UserError::UserError;
};

}  // namespace tavlo
