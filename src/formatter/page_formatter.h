#pragma once

#include "formatter/block_writer.h"
#include "formatter/keyboard.h"
#include "formatter/line_reader.h"
#include "formatter/plix_settings.h"

namespace plix {

enum class FormatEnd { Finished, Aborted };

// Lays the source out in pages on the target: margin, head, text, foot, form
// feeds. Esc between two lines stops it; what was written so far is flushed
// and stays. The keyboard is polled once per written block, not per line, so
// formatting costs no system call per line.
FormatEnd FormatPages(const PlixSettings& settings, LineReader& source, BlockWriter& target, Keyboard& keys);

// Copies one source line, tabs replaced, behind `indent`, ended by CR LF.
void CopyLine(LineReader& source, BlockWriter& target, std::string_view indent);

}  // namespace plix
