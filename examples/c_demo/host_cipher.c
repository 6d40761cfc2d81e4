/*
 * Implements the host cipher as libsodium sealed boxes. Each key pair comes from a private-key
 * text through Argon2id and is cached in a mutex-guarded list on the host_cipher. Encrypt, decrypt
 * and public-key generation each return a heap cipher_result box, whose text host_cipher_read
 * exposes and host_cipher_free wipes and releases. host_cipher_init must run before any other
 * call, and host_cipher_destroy must run after the last one, since it frees every cached pair.
 */
#include "host_cipher.h"

#include <sodium.h>
#include <stdlib.h>
#include <string.h>

/* Fixed, so that the public key depends on the private-key text alone: every device of the
 * profile derives the same pair from the same key phrase. */
static const unsigned char argon_salt[crypto_pwhash_SALTBYTES] = {'k', 'u', 'r', 'n', 'o', '-', 'd', 'e',
                                                                  'm', 'o', '-', 's', 'a', 'l', 't', '!'};

/* One cached pair: the private-key text it was derived from (an owned copy, used as the lookup
   key) and the libsodium box keys, linked into the cipher's list. */
struct host_cipher_key {
    char* private_key;
    unsigned char public_key[crypto_box_PUBLICKEYBYTES];
    unsigned char secret_key[crypto_box_SECRETKEYBYTES];
    host_cipher_key* next;
};

/* Boxes the text so that a failure can still be handed back as a non-NULL result. */
typedef struct {
    char* text; /* NULL: the operation failed */
} cipher_result;

static void* result_of(char* text) {
    cipher_result* result = malloc(sizeof *result);
    if (result == NULL) abort();
    result->text = text;
    return result;
}

/* The mutex is set up before sodium_init, so destroy is valid even when init answers -1. A
   sodium_init answer of 1 (already started) still counts as success. */
int host_cipher_init(host_cipher* cipher) {
    cipher->keys = NULL;
    pthread_mutex_init(&cipher->mutex, NULL);
    return sodium_init() < 0 ? -1 : 0;
}

/* Both the private-key copy and the whole node, secret key included, are zeroed before being
   freed. */
void host_cipher_destroy(host_cipher* cipher) {
    host_cipher_key* key = cipher->keys;
    while (key != NULL) {
        host_cipher_key* next = key->next;
        sodium_memzero(key->private_key, strlen(key->private_key));
        free(key->private_key);
        sodium_memzero(key, sizeof *key);
        free(key);
        key = next;
    }
    cipher->keys = NULL;
    pthread_mutex_destroy(&cipher->mutex);
}

static char* to_base64(const unsigned char* bytes, size_t length) {
    /* The encoded length includes the terminating NUL, so sodium_bin2base64 writes a complete C
       string into this buffer. */
    const size_t size = sodium_base64_encoded_len(length, sodium_base64_VARIANT_ORIGINAL);
    char* text = malloc(size);
    if (text == NULL) abort();
    sodium_bin2base64(text, size, bytes, length, sodium_base64_VARIANT_ORIGINAL);
    return text;
}

/* The decoded bytes (free them), or NULL when the text is no base64 of at least min_length bytes. */
static unsigned char* from_base64(const char* text, size_t min_length, size_t* length) {
    const size_t text_length = strlen(text);
    /* Decoded base64 is always shorter than its text, so text_length + 1 bytes cannot overflow. */
    unsigned char* bytes = malloc(text_length + 1);
    if (bytes == NULL) abort();
    /* Passing NULL for the ignore set makes any character outside the alphabet, including
       whitespace, a failure. */
    if (sodium_base642bin(bytes, text_length + 1, text, text_length, NULL, length, NULL,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        *length < min_length) {
        free(bytes);
        return NULL;
    }
    return bytes;
}

/* The key pair of a private-key text, derived once; NULL when Argon2id runs out of memory. */
static const host_cipher_key* key_pair_of(host_cipher* cipher, const char* private_key) {
    /* The lock stays held through the slow derivation, so two threads asking for the same text
       derive it only once. Cached nodes are never unlinked before destroy, which keeps the
       returned pointer valid after unlocking. */
    pthread_mutex_lock(&cipher->mutex);
    for (host_cipher_key* key = cipher->keys; key != NULL; key = key->next) {
        if (strcmp(key->private_key, private_key) == 0) {
            pthread_mutex_unlock(&cipher->mutex);
            return key;
        }
    }
    host_cipher_key* key = calloc(1, sizeof *key);
    unsigned char seed[crypto_box_SEEDBYTES];
    if (key == NULL) abort();
    if (crypto_pwhash(seed, sizeof seed, private_key, strlen(private_key), argon_salt,
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        free(key);
        pthread_mutex_unlock(&cipher->mutex);
        return NULL;
    }
    crypto_box_seed_keypair(key->public_key, key->secret_key, seed);
    /* The seed is wiped as soon as the pair exists, and only the pair is kept. */
    sodium_memzero(seed, sizeof seed);
    key->private_key = strdup(private_key);
    if (key->private_key == NULL) abort();
    /* New pairs go on the front of the list, so the most recent text is found first. */
    key->next = cipher->keys;
    cipher->keys = key;
    pthread_mutex_unlock(&cipher->mutex);
    return key;
}

void* host_cipher_encrypt(void* cipher, const char* text, const char* private_key, const char* public_key) {
    (void)cipher;
    (void)private_key; /* a sealed box needs the recipient's public key only */
    size_t key_length = 0;
    unsigned char* key = from_base64(public_key, crypto_box_PUBLICKEYBYTES, &key_length);
    if (key == NULL || key_length != crypto_box_PUBLICKEYBYTES) {
        free(key);
        return result_of(NULL);
    }
    /* The length comes from strlen, so the sealed bytes cover the text without its NUL, and
       decrypt adds one back. A text of 5 bytes seals to 5 + crypto_box_SEALBYTES bytes. */
    const size_t length = strlen(text);
    unsigned char* sealed = malloc(length + crypto_box_SEALBYTES);
    if (sealed == NULL) abort();
    crypto_box_seal(sealed, (const unsigned char*)text, length, key);
    char* encoded = to_base64(sealed, length + crypto_box_SEALBYTES);
    free(sealed);
    free(key);
    return result_of(encoded);
}

void* host_cipher_decrypt(void* cipher, const char* cipher_text, const char* private_key,
                          const char* public_key) {
    size_t sealed_length = 0;
    size_t key_length = 0;
    /* A minimum of crypto_box_SEALBYTES keeps the subtraction for plain_length from wrapping. */
    unsigned char* sealed = from_base64(cipher_text, crypto_box_SEALBYTES, &sealed_length);
    unsigned char* key = from_base64(public_key, crypto_box_PUBLICKEYBYTES, &key_length);
    const host_cipher_key* pair = NULL;
    char* plain = NULL;
    if (sealed != NULL && key != NULL && key_length == crypto_box_PUBLICKEYBYTES &&
        (pair = key_pair_of(cipher, private_key)) != NULL) {
        const size_t plain_length = sealed_length - crypto_box_SEALBYTES;
        plain = malloc(plain_length + 1);
        if (plain == NULL) abort();
        /* Opening a sealed box takes the recipient's public key together with the secret key, so
           public_key has to be the one derived from private_key. */
        if (crypto_box_seal_open((unsigned char*)plain, sealed, sealed_length, key, pair->secret_key) == 0) {
            plain[plain_length] = '\0';
        } else {
            free(plain);
            plain = NULL;
        }
    }
    free(sealed);
    free(key);
    return result_of(plain);
}

void* host_cipher_generate_public_key(void* cipher, const char* private_key) {
    const host_cipher_key* pair = key_pair_of(cipher, private_key);
    /* A failed derivation still yields a result box, with NULL text. */
    return result_of(pair == NULL ? NULL : to_base64(pair->public_key, sizeof pair->public_key));
}

const char* host_cipher_read(void* result) {
    return ((cipher_result*)result)->text;
}

/* The text is zeroed before freeing, because it may hold decrypted plain text. */
void host_cipher_free(void* result) {
    cipher_result* held = result;
    if (held->text != NULL) {
        sodium_memzero(held->text, strlen(held->text));
        free(held->text);
    }
    free(held);
}
