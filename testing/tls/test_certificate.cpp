/*
 * Generates a P-256 key with OpenSSL, builds a self-signed version 3 certificate that is its own
 * CA and also a server certificate for the given subject alternative names, and writes both as
 * PEM. The unique_ptr deleters free the OpenSSL objects and close the files on every path,
 * including when require throws. TestCertificate makes its own temporary directory, writes the
 * pair there and removes the directory when destroyed.
 */
#include "testing/tls/test_certificate.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kurno::testing::tls {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Every OpenSSL step that can fail goes through here; the message names the step, for example
// "cannot make the test certificate: sign".
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("cannot make the test certificate: ") + what);
}

void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    require(extension != nullptr, "extension");
    // X509_add_ext stores its own copy, so the local extension is freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

std::unique_ptr<X509, CertificateFree> makeCertificate(EVP_PKEY* key, const std::string& subjectAltNames) {
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    require(certificate != nullptr, "X509_new");
    // The value 2 stands for X.509 version 3, which the extensions below need.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[8];
    require(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // ASN.1 integers are signed, so clearing the top bit keeps the random 64-bit serial positive.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Backdated by an hour, so a peer whose clock runs a little behind still sees it as valid; it
    // expires seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    // Issuer equals subject, so the certificate signs itself.
    X509_set_issuer_name(certificate.get(), name);
    // CA:TRUE together with keyCertSign is what lets the certificate file serve as the CA bundle
    // that trusts it.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // Must follow X509_set_pubkey, because "hash" derives the identifier from the public key
    // already in the certificate.
    addExtension(certificate.get(), NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), NID_subject_alt_name, subjectAltNames);
    require(X509_sign(certificate.get(), key, EVP_sha256()) > 0, "sign");
    return certificate;
}

std::unique_ptr<FILE, FileClose> openForWriting(const std::filesystem::path& file) {
    std::unique_ptr<FILE, FileClose> out(std::fopen(file.c_str(), "w"));
    require(out != nullptr, "open file");
    return out;
}

}  // namespace

void writeSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& privateKeyFile,
                                const std::string& subjectAltNames) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key");
    const auto certificate = makeCertificate(key.get(), subjectAltNames);
    {
        auto out = openForWriting(privateKeyFile);
        // The mode is narrowed while the file is still empty, so the key is only ever written into
        // an owner-only file.
        std::filesystem::permissions(
            privateKeyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        require(PEM_write_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
                "write key");
    }
    auto out = openForWriting(certificateFile);
    require(PEM_write_X509(out.get(), certificate.get()) == 1, "write certificate");
}

TestCertificate::TestCertificate(const std::string& subjectAltNames) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kurno-tls-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the directory with owner-only access.
    require(mkdtemp(pattern.data()) != nullptr, "temporary directory");
    directory_ = pattern;
    certificateFile_ = directory_ / "certificate.pem";
    privateKeyFile_ = directory_ / "key.pem";
    writeSelfSignedCertificate(certificateFile_, privateKeyFile_, subjectAltNames);
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(directory_, ignored);
}

}  // namespace kurno::testing::tls
