#pragma once

#include <string>
#include <vector>

#include "sync/data/model/object.h"
#include "sync/encryption/disable_encryption_result.h"
#include "sync/encryption/enable_encryption_result.h"
#include "sync/encryption/encryption_status_result.h"
#include "sync/encryption/key_phrase_verification_result.h"
#include "sync/encryption/reset_encryption_result.h"

namespace com::kurno::sync::encryption {

// End-to-end encryption of the profile's passwords under a key pair that every device derives
// from the same key phrase. Operations in the order of the interface's slots. Object is a virtual
// base: the engine implements this beside other interfaces.
class EncryptionManager : public virtual util::Object {
public:
    KURNO_OBJECT_TYPE("com.kurno.sync.encryption.EncryptionManager", util::Object)

    virtual DisableEncryptionResult disableEncryption() = 0;
    virtual EnableEncryptionResult enableEncryption(const std::vector<std::string>& words) = 0;
    // A new key phrase to show the user; nothing is stored.
    virtual std::vector<std::string> generateWordsForKeyPhrase() = 0;
    virtual EncryptionStatusResult getEncryptionStatus() = 0;
    // Whether the host's cipher works: a round trip under a fixed test key.
    virtual bool isEncryptionSupported() = 0;
    virtual ResetEncryptionResult resetEncryption() = 0;
    virtual KeyPhraseVerificationResult verifyKeyPhrase(const std::vector<std::string>& words) = 0;
};

}  // namespace com::kurno::sync::encryption
