#pragma once
// The one zip reader of the program (station files, the index, skins, the server list):
// each read opens one archive, extracts what it needs and closes it again.
#include "platform/io/zip_reader.h"

#include <QByteArray>

extern io::ZipReader SharedZipReader;

// The last text entry extracted from an archive for parsing (the index at start-up,
// the server list during an update); each reader empties it before it extracts.
extern QByteArray ZipEntryStream;
