#pragma once

// Fills the editor page's slots for the screens above it with what the program has of them today.
void setUpLabelPageServices();
