export * from b;
