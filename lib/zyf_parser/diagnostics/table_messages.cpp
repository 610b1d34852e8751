// The constructors of the rows of both tables.
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

#define ZYF_MESSAGE ZYF_MESSAGE_DEFINITION
#include "zyf_parser/diagnostics/messages.def"
#include "zyf_parser/diagnostics/ts_messages.def"
#undef ZYF_MESSAGE

}  // namespace zyf::diagnostics
