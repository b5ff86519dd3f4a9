#pragma once
// The choice of drawing driver. The software canvas is the one renderer; the choice
// keeps its failure path for a platform where it cannot run.

namespace draw {

// Makes the software renderer current, with the mask colour (255, 0, 255) for all
// later picture loads; false when no renderer can be used.
bool ChooseDriver();
bool DriverChosen();

}  // namespace draw
