// The event types of the home module, its services and the page modules. The sender comes
// first, then the inputs, then the outputs (references).
#pragma once

#include <string>

#include "platform/rtl/TypeInfo.h"
#include "platform/web/HandedStream.h"

namespace qs {

class TObject;
class TAbstractWebSession;

// Sender, page name.
using TcxWebPageEvent = TEvent<void(TObject* Sender, const std::string& APageName)>;
// Sender, page name, var Handled.
using TcxWebPageHandledEvent =
    TEvent<void(TObject* Sender, const std::string& APageName, bool& AHandled)>;
// Sender, page name, query parameters, var Handled.
using TcxWebPageParamsHandledEvent = TEvent<void(TObject* Sender, const std::string& APageName,
                                                 const std::string& AParams, bool& AHandled)>;
// Sender, page name, var CanView, var Handled.
using TcxCanViewPageEvent =
    TEvent<void(TObject* Sender, const std::string& APageName, bool& ACanView, bool& AHandled)>;
// Sender, page name, var Required.
using TcxWebLoginRequiredEvent =
    TEvent<void(TObject* Sender, const std::string& APageName, bool& ARequired)>;
// Sender (the component that asks), file name, var stream: the handler hands over a stream,
// owned (freed by the receiver) or borrowed.
using TcxWebGetFileStreamEvent =
    TEvent<void(TObject* ASender, const std::string& AFileName, THandedStream& AStream)>;
// Sender (the component that asks), file name, var the file found ("" for none).
using TcxWebLocateFileEvent =
    TEvent<void(TObject* ASender, const std::string& AFileName, std::string& AFoundFile)>;
// Sender (the home module), the session that starts or ends.
using TcxWebSessionEvent = TEvent<void(TObject* ASender, TAbstractWebSession* ASession)>;

}  // namespace qs
