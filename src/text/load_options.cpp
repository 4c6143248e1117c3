/*
 * Defines both load-option records shared across the program, each initialized from
 * kInitialLoadOptions.
 */
#include "text/load_options.h"

namespace wyr {

LoadOptions current_options = kInitialLoadOptions;
// Starting equal to current_options, a reset before any option changes leaves current_options
// unchanged.
LoadOptions default_options = kInitialLoadOptions;

}  // namespace wyr
