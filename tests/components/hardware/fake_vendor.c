/* A stand-in for a vendor's library: the full one exports both calls, the second file
   of a two-file family its own call, the lacking one only the first call. */
#if defined(FAKE_VENDOR_FULL) || defined(FAKE_VENDOR_LACKING)
int FakeVendorOpen(void) { return 1; }
#endif
#if defined(FAKE_VENDOR_FULL)
int FakeVendorClose(void) { return 2; }
#endif
#if defined(FAKE_VENDOR_SECOND)
int FakeVendorSecond(void) { return 3; }
#endif
