// The application units of the test build QuillsteadExtensionNoFactories: none, so that no
// factory is registered and every request ends in the library's 500 answer.
#include "hosts/extension/ApplicationUnits.h"

namespace qs {

void InitializeApplicationUnits() {}

}  // namespace qs
