#pragma once
// COM for the calling thread while an XML parser lives: the constructor puts
// the thread into the single-threaded apartment, the destructor undoes that
// when (and only when) the constructor's initialisation counted. A thread
// already in the other apartment is left as it was. Construct and destroy
// on the same thread: COM counts initialisations per thread.
class MicrosoftComLibrary {
 public:
  // Raises ExceptionOutOfMemory, or JtkfParseException with code
  // COM_INITIALIZATION_FAILURE, when COM cannot be initialised.
  MicrosoftComLibrary();
  ~MicrosoftComLibrary();

  MicrosoftComLibrary(const MicrosoftComLibrary&) = delete;
  MicrosoftComLibrary& operator=(const MicrosoftComLibrary&) = delete;

 private:
  bool m_fUninitializeNeeded;
};
