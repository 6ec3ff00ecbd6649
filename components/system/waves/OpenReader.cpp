/*
 * Tries the wave reader and then the MP3 reader, each as a fresh object that opens the path
 * itself; one that refuses the file is destroyed before the next is tried, and a failed allocation
 * counts as a refusal.
 */
#include "components/system/waves/OpenReader.h"

#include "components/system/waves/CMP3FileReader.h"
#include "components/system/waves/CWaveFileReader.h"

#include <new>

namespace AudioFile {

namespace {

template <class Reader>
std::unique_ptr<CAbstractAudioFileReader> TryReader(const CString& path)
{
    std::unique_ptr<CAbstractAudioFileReader> reader(new (std::nothrow) Reader);
    if (!reader || !reader->Open(path))
        return nullptr;
    return reader;
}

} // namespace

std::unique_ptr<CAbstractAudioFileReader> OpenReader(const CString& path)
{
    if (auto wave = TryReader<CWaveFileReader>(path))
        return wave;
    return TryReader<CMP3FileReader>(path);
}

} // namespace AudioFile
