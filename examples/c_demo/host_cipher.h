#ifndef KURNO_C_DEMO_HOST_CIPHER_H
#define KURNO_C_DEMO_HOST_CIPHER_H

/* The host's cipher, handed to the sync library as its five cipher functions: libsodium sealed
 * boxes under a key pair derived from the private-key text with Argon2id; public keys and
 * cipher texts travel as base64 text. The user data is a host_cipher. */

#include <pthread.h>
#include <stddef.h>

typedef struct host_cipher_key host_cipher_key;

typedef struct {
    pthread_mutex_t mutex;
    /* Derived key pairs by private-key text: Argon2id is slow on purpose, and items are many. */
    host_cipher_key* keys;
} host_cipher;

/* Answers 0, or -1 when libsodium cannot start. */
int host_cipher_init(host_cipher* cipher);
/* Wipes and frees the derived keys. */
void host_cipher_destroy(host_cipher* cipher);

/* The cipher functions in the forms the library calls. Each answers a result that the library
 * reads once with host_cipher_read and releases with host_cipher_free; its text is NULL when the
 * operation failed (a public key that is not one, a cipher text that does not open). */
void* host_cipher_encrypt(void* cipher, const char* text, const char* private_key, const char* public_key);
void* host_cipher_decrypt(void* cipher, const char* cipher_text, const char* private_key,
                          const char* public_key);
void* host_cipher_generate_public_key(void* cipher, const char* private_key);
const char* host_cipher_read(void* result);
void host_cipher_free(void* result);

#endif
