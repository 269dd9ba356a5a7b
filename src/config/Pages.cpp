/*
 * Tries the browser first, then the message box if one is plugged in.
 */
#include "config/Pages.h"

#include "platform/UI.h"

bool OpenPage(const std::string& address) {
    if (OpenURL(address)) return true;
    if (MessageBoxPort* box = MessageBoxPort::Current()) box->ShowMessage(kCouldNotOpenPage);
    return false;
}
