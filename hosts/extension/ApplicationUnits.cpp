#include "hosts/extension/ApplicationUnits.h"

#include "app/HomeDM.h"

namespace qs {

void InitializeApplicationUnits() {
  InitializeHomeDM();
}

}  // namespace qs
