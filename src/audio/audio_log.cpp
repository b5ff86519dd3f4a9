/*
 * Defines the "velmora.audio" logging category that the header declares.
 */
#include "audio/audio_log.h"

Q_LOGGING_CATEGORY(lcAudio, "velmora.audio")
