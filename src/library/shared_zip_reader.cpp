/*
 * Defines the program's one zip reader and its shared extracted-entry buffer.
 */
#include "library/shared_zip_reader.h"

io::ZipReader SharedZipReader;
QByteArray ZipEntryStream;
