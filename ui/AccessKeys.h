// Alt with a letter, digit or sign is an access key or nothing. What no access key takes
// is kept from the focused control, so that a text field never types it and the
// operator's settings do not change unseen.
#pragma once

class QCoreApplication;

namespace kolvane {

// For every window of `application`, dialogs included; once is enough.
void ignoreUnknownAccessKeys(QCoreApplication& application);

}  // namespace kolvane
