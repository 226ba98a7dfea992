#pragma once
// A certificate of 127.0.0.1 (self-signed, valid from 2000 to 2125) and its key, for a TLS server
// of the tests' own; a test trusts it by adding it to the default configuration's authorities.
inline constexpr const char kLoopbackCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBTjCB9qADAgECAhRYAhz6daO2CSzhi4QKltZTdERvpzAKBggqhkjOPQQDAjAU\n"
    "MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEyNTAxMDEw\n"
    "MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49\n"
    "AwEHA0IABBhVHo4/a9hI6FEphbJ5wwUYrgB2JToY1oDtqQoz/1jf2EvEn9nTSQ66\n"
    "ZJGAOoVpCGwk6wpr6sTwpk9TJu1yEcCjJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiBjnXDlRu5l928bnDSrCXD3\n"
    "8GPn/yHla/1dOzwD5EJ5rQIgZjIUbR7dCfoOVuzSSyJ9NdJW/ag1U3DprCyUG9RJ\n"
    "Bak=\n"
    "-----END CERTIFICATE-----\n";

inline constexpr const char kLoopbackKey[] =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHcCAQEEIJNjuc3KwTiG8urRaH7VtqsRwSrvwEgB5okq/72savZmoAoGCCqGSM49\n"
    "AwEHoUQDQgAEGFUejj9r2EjoUSmFsnnDBRiuAHYlOhjWgO2pCjP/WN/YS8Sf2dNJ\n"
    "DrpkkYA6hWkIbCTrCmvqxPCmT1Mm7XIRwA==\n"
    "-----END EC PRIVATE KEY-----\n";
