#pragma once
// The choice of drawing driver. The software canvas is the one renderer; the choice
// keeps its failure path for a platform where it cannot run.

namespace draw {

// Makes the software renderer current; false when no renderer can be used. Start-up
// then sets the mask colour of later picture loads (io::SetMagentaMaskForLoads).
bool ChooseDriver();

}  // namespace draw
