#pragma once
// Whether StreamSound stands for a stream: set by each open call of a connect (a call
// that gives no sound leaves no stream), read through HaveStreamSound.
void SetStreamSoundExists(bool exists);
