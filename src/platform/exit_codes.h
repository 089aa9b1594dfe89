#pragma once
// tevrin-cli's exit statuses beyond a case's own 0, 1 and 2: those of BSD's
// sysexits.h, so that scripts can tell a misuse from a failure of the system.

namespace tevrin {

inline constexpr int kUsageStatus = 64;         // EX_USAGE: bad options, a batch that cannot be opened
inline constexpr int kInternalErrorStatus = 70; // EX_SOFTWARE: a failure of the program itself
inline constexpr int kInputOutputStatus = 74;   // EX_IOERR: a batch that cannot be read, a failed write

} // namespace tevrin
