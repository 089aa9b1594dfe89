#pragma once
// Qt works in a UTF-8 locale: where the user's has another character set (the
// "C" locale of a bare login, cron or a container), Qt picks C.UTF-8 itself and
// says so on standard error at every start. Picking it first keeps standard
// error for the program's own messages.

namespace tevrin {

// Before the application object: where the locale's character set is not
// UTF-8, the character type becomes C.UTF-8; numbers, dates and messages keep
// the user's locale. A user's "C" or "POSIX" for everything becomes C.UTF-8.
void PreferUtf8Locale();

} // namespace tevrin
