/*
 * Starts at 0, so MP3 is not offered until the window build sets this.
 */
#include "ui/encoder_options.h"

int Mp3EncoderAvailable = 0;
