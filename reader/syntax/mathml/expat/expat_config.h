/* The build settings of expat, the XML parser that reads a MathML document
   as a stream (reader/CMakeLists.txt builds it from Debian's source package):
   little-endian x86, the DTD code (so that a document type declaration with
   an external identifier is taken without fetching it), namespaces compiled
   in as in every packaged build. Entropy for its hash salt: rand_s on
   Windows, getrandom on Linux. */
#ifndef EXPAT_CONFIG_H
#define EXPAT_CONFIG_H 1

#define BYTEORDER 1234
#define XML_CONTEXT_BYTES 1024
#define XML_DTD 1
#define XML_NS 1
#if !defined(_WIN32)
#define HAVE_GETRANDOM 1
#endif

#endif
