/*
 * Makes random tokens from the kernel's generator and takes SHA-256 digests with OpenSSL, either
 * as hex text or to compare two secrets.
 */
#include "Secrets.h"

#include <cstdio>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

namespace FindletBackend {

namespace {

std::string Sha256(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<char*>(digest), size);
}

} // namespace

std::string RandomToken() {
    unsigned char bytes[32];
    size_t done = 0;
    // getrandom may return fewer bytes than asked, so the loop goes on from done until all 32 are
    // filled.
    while (done < sizeof bytes) {
        ssize_t n = getrandom(bytes + done, sizeof bytes - done, 0);
        if (n < 0) throw std::runtime_error("no random bytes");
        done += size_t(n);
    }
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string token;
    unsigned bits = 0, count = 0;
    for (unsigned char b : bytes) {
        bits = bits << 8 | b;
        count += 8;
        while (count >= 6) {
            token += kAlphabet[(bits >> (count - 6)) & 63];
            count -= 6;
        }
    }
    // 32 bytes are 256 bits: 42 characters take 252 of them, and the last 4 bits, shifted left by
    // 2, make the 43rd.
    if (count > 0) token += kAlphabet[(bits << (6 - count)) & 63];
    return token;
}

std::string Sha256Hex(std::string_view text) {
    std::string hex;
    for (unsigned char c : Sha256(text)) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

bool SameSecret(std::string_view a, std::string_view b) {
    std::string ha = Sha256(a), hb = Sha256(b);
    // Both digests are 32 bytes whatever the lengths of a and b, so one size serves for both.
    return CRYPTO_memcmp(ha.data(), hb.data(), ha.size()) == 0;
}

} // namespace FindletBackend
