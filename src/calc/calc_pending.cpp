// Placeholder screens until the calculation forms land.
#include "calc/calc_screens.h"

namespace heatsink {

Next LoadFirstPrompt(Session&, int) { return Go(ScreenId::MethodMenu); }
Next MethodForm(Session&, int) { return Go(ScreenId::MethodMenu); }
Next ResultMenu(Session&, int) { return Go(ScreenId::MethodMenu); }

}  // namespace heatsink
