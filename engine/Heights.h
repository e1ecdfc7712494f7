// Height arithmetic between the height systems, and the accuracies that the
// logs print for height conversions and transition steps.
#pragma once

// Converts a height from the source to the target HeightSystem at a point
// (latitude and longitude in radians) with the geoid undulation there. The
// geoid height code names the normal heights the undulation leads to: 1 or -1
// Baltic, 2 or -2 EVRS2000, 3 or -3 EVRS2007 (any other non-zero code acts as
// Baltic); code 0 simply adds the undulation. Pairs with an unknown system
// leave the height unchanged. Only the magnitude of the undulation is used.
void ConvertHeightValue(int sourceSystem, int targetSystem, double latitude, double longitude, double* height,
                        double undulation, int geoidHeightCode);

// Accuracy (metres) of a conversion between two height systems; -9998 when no
// conversion is needed, -9999 when it cannot be given.
double GetHeightTransformAccuracy(int sourceSystem, int targetSystem);

// Planimetric accuracy (metres) of a transition step, by its absolute id.
double GetTransitionAccuracy(int step);
