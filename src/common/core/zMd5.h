#pragma once
// The MD5 message digest (RFC 1321). Used for short check texts such as the score screen's
// tracking number; it is no protection against anyone who wants to forge a text.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCMd5 {
 public:
  zCMd5() { Init(); }

  // The standard initial state with nothing hashed yet.
  void Init();
  void Update(const void* pData, zSize uCount);
  // Finishes the digest and writes it as 32 lower-case hexadecimal digits and a terminating zero
  // into pszOut (at least 33 characters); returns pszOut. The whole context is then zero: call
  // Init before hashing again. A null output returns null and leaves the context unfinished.
  zCharA* FinalHex(zCharA* pszOut);

  zUInt32 m_au32State[4];
  zUInt32 m_au32Bits[2];  // message length in bits, low word first
  zUInt8 m_au8Buffer[64];

 private:
  void Transform(const zUInt8* pBlock);
};

// The MD5 digest of the text's bytes in lower-case hexadecimal, assigned to out.
void zGetMd5Text(const zCStringView& text, zCString& out);
