#pragma once

// The dimmed dialog layer is shared with the screens below home; it lives with the forms.
#include "forms/dimmed_layer.h"
