// The interface of every object that writes itself to a stream and reads
// itself back in a given data format.
#pragma once

class CPStream;
struct CPDataFormat;

class CPPersistent {
public:
    virtual ~CPPersistent() = default;

    // Reads the stored form at the stream's marker, leaving the marker after it
    // and replacing the object's contents. Stream and conversion errors pass
    // through; an object that fails half-way is left destructible.
    virtual void ReadFromStream(CPStream& stream, const CPDataFormat* format) = 0;
    // Writes the stored form at the stream's marker, leaving the marker after it.
    virtual void WriteToStream(CPStream& stream, const CPDataFormat* format) = 0;
};
