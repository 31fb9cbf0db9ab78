// OpenPageTemplate: where a page's template file comes from.
//
//   THandedStream t = OpenPageTemplate(producer->Dispatcher(), pageModule, info->GetPageFile());
#pragma once

#include <string>

#include "platform/web/HandedStream.h"

namespace qs {

class TComponent;

// The template named by the page info: no stream for an empty name; otherwise the stream of
// the dispatcher's locate-file service (IGetLocateFileService), else of the development file
// manager, else the file resolved against the directory of the module that holds the
// framework, opened for reading. A missing file raises EFOpenError "Cannot open file %s".
THandedStream OpenPageTemplate(TComponent* dispatcher, TComponent* pageModule,
                               const std::string& fileName);

}  // namespace qs
