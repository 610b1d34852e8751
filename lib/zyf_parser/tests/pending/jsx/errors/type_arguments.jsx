<Foo<string> prop />;
