#pragma once
// Lists that a screen reader names by what they hold, not by their current item.

namespace tevrin {

// On Linux, Qt names every list by its current item through the accessibility
// layer and leaves its accessibleName unused, so two lists showing "63x40x5"
// sound alike. Lists made after this call are named by their accessibleName
// where they have one; the value stays the current item, the pop-up and the
// edit stay their children.
void NameListsByAccessibleName();

} // namespace tevrin
