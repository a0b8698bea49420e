#pragma once

#include "formatter/block_writer.h"
#include "formatter/keyboard.h"
#include "formatter/line_reader.h"
#include "formatter/page_assembler.h"
#include "formatter/plix_settings.h"

enum class FormatEnd { Finished, Aborted };

struct FormatResult {
    FormatEnd End = FormatEnd::Finished;
    int ReadError = 0;   // the first failed read, which ended the source
    int WriteError = 0;  // the first failed write, after which nothing was written
};

// Lays the source out in pages on the target: margin, head, text, foot, form
// feeds. Esc or a stop signal between two lines stops it; what was made so
// far is written and stays. The
// keyboard is looked at before the first line and then once per block of
// output, not per line, so formatting costs no system call per line.
// `blockSize` is the size of the reads and of the output blocks.
FormatResult FormatPages(const PlixSettings& settings, int source, int target, Keyboard& keys,
                         size_t blockSize = DefaultPageBlock);

// Copies one source line, tabs replaced, behind `indent`, ended by CR LF.
void CopyLine(LineReader& source, BlockWriter& target, std::string_view indent);
