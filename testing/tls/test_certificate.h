#pragma once

#include <filesystem>
#include <string>

namespace kurno::testing::tls {

// A self-signed certificate and its private key, made when the object is built and written as PEM
// files into a fresh temporary directory that goes away with the object. The certificate file is
// also the CA bundle a client needs to trust it. By default it names localhost and 127.0.0.1.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& subjectAltNames = "DNS:localhost,IP:127.0.0.1");
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::filesystem::path& certificateFile() const { return certificateFile_; }
    const std::filesystem::path& privateKeyFile() const { return privateKeyFile_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path certificateFile_;
    std::filesystem::path privateKeyFile_;
};

// Writes a fresh certificate and key to the given files (the standalone server's --make-cert).
void writeSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& privateKeyFile,
                                const std::string& subjectAltNames = "DNS:localhost,IP:127.0.0.1");

}  // namespace kurno::testing::tls
