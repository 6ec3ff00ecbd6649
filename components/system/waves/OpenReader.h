#pragma once
// The reader for an audio file: the wave reader when it accepts the file, else the MP3
// reader, whatever the name's extension; null when neither opens it.
#include "components/system/waves/CAbstractAudioFileReader.h"

#include <memory>

namespace AudioFile {

std::unique_ptr<CAbstractAudioFileReader> OpenReader(const CString& path);

} // namespace AudioFile
